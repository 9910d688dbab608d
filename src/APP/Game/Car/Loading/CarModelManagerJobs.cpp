// The manager's jobs for the load-request worker.
#include "APP/Game/Car/Loading/CarModelManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Sleep.h"

namespace {

using ReadFileType = CarModelManager::ReadFileType;
using Kind = ReadFileType::Kind;
using State = ReadFileType::State;

// Tells whether a queued vinyl job already brings what the request wants. Car, type and colour
// must agree in the first layer. A queued job for all colours then covers the request whatever its
// aero kit, bonnet or default colour. Without that flag, a queued aero 0 does not cover a wanted
// aero 1, and the request is queued as well.
bool CoversVinyl(const ReadFileType& queued, const ReadFileType& request) {
    const VinylLayer& has = queued.textures.layers[0];
    const VinylLayer& wanted = request.textures.layers[0];
    if (queued.carId != request.carId || has.type != wanted.type || has.color != wanted.color) {
        return false;
    }
    if (queued.flag) {
        Sys::Printf(Sys::kLogInfo,
                    "CarModelManager::readTexCarVinylRequest() : requset exist. [vinyl col] = [%d %d] [ %s ]\n",
                    wanted.type, wanted.color, getCarIdName(request.carId));
        return true;
    }
    return has.aero == wanted.aero && has.bonnet == wanted.bonnet && has.defColor == wanted.defColor;
}

bool Covers(const ReadFileType& queued, const ReadFileType& request) {
    // What a finished job loaded may have been released since.
    if (queued.kind != request.kind || queued.state == State::Done) {
        return false;
    }
    switch (request.kind) {
    case Kind::TexCar:
    case Kind::Model:
    case Kind::Logo:
        // The car alone decides. A second request with another bank, model base or set of layers
        // is dropped while the first is waiting or running.
        return queued.carId == request.carId;
    case Kind::NumberPlate:
        return queued.plate.place == request.plate.place && queued.plate.flame == request.plate.flame &&
               queued.plate.color == request.plate.color;
    case Kind::Vinyl:
        return CoversVinyl(queued, request);
    default:
        return true;
    }
}

/// For a log line.
unsigned GetLowAddress(const void* object) {
    // Keeps the low 32 bits, which is what %x prints: 0x7FF612345678 becomes 0x12345678.
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

void CarModelManager::requestReadTexCar(const VinylRequest& request, int carId, int bank, bool allVariants) {
    requestReadFile({.kind = Kind::TexCar, .flag = allVariants, .carId = carId, .textures = request, .bank = bank});
}

// The job outlives this call, so the selection is copied and `flag` records that there was none.
// runJob turns the flag back into a null pointer.
void CarModelManager::requestReadModel(int carId, int modelBase, const CarPartsSelection* selection) {
    requestReadFile({.kind = Kind::Model,
                     .flag = selection == nullptr,
                     .carId = carId,
                     .modelBase = modelBase,
                     .selection = selection != nullptr ? *selection : CarPartsSelection()});
}

void CarModelManager::requestReadNumberPlate(const NumberPlateSelection& plate, int bank) {
    requestReadFile({.kind = Kind::NumberPlate, .bank = bank, .plate = plate});
}

void CarModelManager::readTexCarVinylRequest(const VinylRequest& request, int carId, int bank, bool allColors) {
    requestReadFile({.kind = Kind::Vinyl, .flag = allColors, .carId = carId, .textures = request, .bank = bank});
}

void CarModelManager::requestReadLogoTex(int carId, int bank, bool bothSizes) {
    requestReadFile({.kind = Kind::Logo, .flag = bothSizes, .carId = carId, .bank = bank});
}

void CarModelManager::requestReadWheelModel(const WheelColorMap& wheels, int modelBase) {
    requestReadFile({.kind = Kind::WheelModel, .modelBase = modelBase, .wheels = wheels});
}

void CarModelManager::requestReadWheelTex(const WheelColorMap& wheels, int bank) {
    requestReadFile({.kind = Kind::WheelTex, .bank = bank, .wheels = wheels});
}

void CarModelManager::requestReadTireModel(int modelBase) {
    requestReadFile({.kind = Kind::TireModel, .modelBase = modelBase});
}

void CarModelManager::requestReadCommonTex(int bank) {
    requestReadFile({.kind = Kind::CommonTex, .bank = bank});
}

void CarModelManager::requestReadFile(const ReadFileType& request) {
    // Without the service no job would ever run, and a queued one would keep `update` from
    // answering true.
    if (LoadRequest::GetInstance() == nullptr) {
        Sys::Printf(Sys::kLogError,
                    " ***********CarModelManager::requestReadFile() ERROR LoadRequest instance not found\n");
        return;
    }
    const std::lock_guard lock(m_jobMutex);
    if (std::ranges::none_of(mLoadRequset, [&](const Job& queued) { return Covers(*queued, request); })) {
        // Jobs are shared so that `execute` can keep hold of one while it runs without m_jobMutex.
        mLoadRequset.push_back(std::make_shared<ReadFileType>(request));
        offerFrontJob();
    }
}

/// The worker runs whatever is at the front, so no other job may be offered: the front would run twice.
void CarModelManager::offerFrontJob() {
    LoadRequest* service = LoadRequest::GetInstance();
    if (service == nullptr || mLoadRequset.empty()) {
        return;
    }
    ReadFileType& job = *mLoadRequset.front();
    // Needs m_jobMutex held. A job still Requested while the service is idle was not carried out,
    // so it is offered again. A refused offer leaves it Waiting for the next frame's try.
    if (job.state == State::Waiting || (job.state == State::Requested && service->IsIdle())) {
        // Request is called under m_jobMutex, which is not recursive, so it must not run `execute`
        // on this thread.
        job.state = service->Request(this) ? State::Requested : State::Waiting;
    }
}

// Only the front job is ever run, so only the front can be Done. With A done and B waiting, this
// drops A, offers B and answers false; it answers true once B has been dropped as well.
bool CarModelManager::updateJobs() {
    const std::lock_guard lock(m_jobMutex);
    if (!mLoadRequset.empty() && mLoadRequset.front()->state == State::Done) {
        mLoadRequset.pop_front();
    }
    offerFrontJob();
    return mLoadRequset.empty();
}

bool CarModelManager::isJobRunning() {
    const std::lock_guard lock(m_jobMutex);
    // Requested also covers a job that the service has accepted but not yet begun.
    return !mLoadRequset.empty() && mLoadRequset.front()->state == State::Requested;
}

void CarModelManager::dropJobs() {
    // Polls without keeping m_jobMutex, which `execute` needs to mark the job Done. An idle or
    // absent service ends the wait, because the job would then never finish.
    while (isJobRunning() && LoadRequest::GetInstance() != nullptr && !LoadRequest::GetInstance()->IsIdle()) {
        VXL::Yield();
    }
    const std::lock_guard lock(m_jobMutex);
    mLoadRequset.clear();
}

int CarModelManager::execute() {
    std::unique_lock lock(m_jobMutex);
    if (mLoadRequset.empty()) {
        Sys::Printf(Sys::kLogWarning,
                    " **********************************CarModelManager::execute ERROR mLoadRequset is empty %x\n",
                    GetLowAddress(this));
        return 0;
    }
    // The job stays in the queue while it runs, so that Covers and isJobRunning still see it;
    // updateJobs removes it later.
    const Job job = mLoadRequset.front();
    // Unlocked for the length of the load, so the main thread can go on queuing requests and
    // asking whether a job runs.
    lock.unlock();
    runJob(*job);
    lock.lock();
    // Set whatever the load achieved, so a job that registered nothing is not tried again.
    job->state = State::Done;
    return 0;
}

// Runs the immediate form of each load on the worker. Their counts are dropped, as nobody waits
// for them.
void CarModelManager::runJob(const ReadFileType& job) {
    switch (job.kind) {
    case Kind::TexCar:
        readTexCar(job.textures, job.carId, job.bank, job.flag);
        break;
    case Kind::Model:
        // The pointer leads into the job itself, which `execute` keeps alive until the load
        // returns.
        readModel(job.carId, job.modelBase, job.flag ? nullptr : &job.selection);
        break;
    case Kind::NumberPlate:
        readNumberPlate(job.plate, job.bank);
        break;
    case Kind::Vinyl:
        readVinylTex(job.textures, job.carId, job.bank, job.flag);
        break;
    case Kind::Logo:
        readLogoTex(job.carId, job.bank, job.flag);
        break;
    case Kind::WheelModel:
        readWheelModel(job.wheels, job.modelBase);
        break;
    case Kind::WheelTex:
        readWheelTex(job.wheels, job.bank);
        break;
    case Kind::TireModel:
        readTireModel(job.modelBase);
        break;
    case Kind::CommonTex:
        readCommonTex(job.bank);
        break;
    }
}

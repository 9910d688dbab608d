#include "APP/Terminal/Login/LoginPageFactory.h"

#include "APP/Terminal/Login/CarPresentPages.h"
#include "APP/Terminal/Login/CarSelectPages.h"
#include "APP/Terminal/Login/CardExitPages.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "APP/Terminal/Login/CompetitionNotices.h"
#include "APP/Terminal/Login/LoginPages.h"
#include "APP/Terminal/Login/NewPlayerPages.h"
#include "APP/Terminal/Login/RegistrationPages.h"
#include "APP/Terminal/Login/TopMenu.h"

namespace tlayout {
namespace {

template <class Page>
std::unique_ptr<IPage> Make(const PageClassRow& row, CLocalShared& shared) {
    return std::make_unique<Page>(row, shared);
}

std::unique_ptr<IPage> MakeNotice(const PageClassRow& row, CLocalShared& shared, CLoginNotice::Kind kind) {
    return std::make_unique<CLoginNotice>(row, shared, kind);
}

/// The car present's pages; null for another class.
std::unique_ptr<IPage> MakeCarPresentPage(const PageClassRow& row, CLocalShared& shared) {
    const std::string_view name = row.name;
    if (name == "CC141_1") {
        return Make<CC141_1>(row, shared);
    }
    if (name == "CC141_1b") {
        return Make<CC141_1b>(row, shared);
    }
    if (name == "CC141_1c") {
        return Make<CC141_1c>(row, shared);
    }
    if (name == "CC141_2") {
        return Make<CC141_2>(row, shared);
    }
    if (name == "CC141_4_1") {
        return Make<CC141_4_1>(row, shared);
    }
    if (name == "CC141_4_2") {
        return Make<CC141_4_2>(row, shared);
    }
    if (name == "CC141_4_3") {
        return Make<CC141_4_3>(row, shared);
    }
    if (name == "CC141_5") {
        return Make<CC141_5>(row, shared);
    }
    struct RefusedRow {
        std::string_view name;
        CC141_3::Kind kind;
    };
    static constexpr RefusedRow kRefused[] = {{"CC141_3_1", CC141_3::kOwnCard},
                                              {"CC141_3_2", CC141_3::kHasCar},
                                              {"CC141_3_3", CC141_3::kFullCard},
                                              {"CC141_3_4", CC141_3::kTakenOver}};
    for (const RefusedRow& refused : kRefused) {
        if (refused.name == name) {
            return std::make_unique<CC141_3>(row, shared, refused.kind);
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<IPage> MakeLoginPage(const PageClassRow& row, CLocalShared& shared) {
    const std::string_view name = row.name;
    if (name == "CC021_1") {
        return Make<CC021_1>(row, shared);
    }
    if (name == "CC021_2") {
        return Make<CC021_2>(row, shared);
    }
    if (name == "CC021_3_1") {
        return Make<CC021_3_1>(row, shared);
    }
    if (name == "CC021_3_2" || name == "CC021_3_3") {
        return std::make_unique<CC021_3_x>(row, shared, name == "CC021_3_3");
    }
    if (name == "CC021_7") {
        return Make<CC021_7>(row, shared);
    }
    if (name == "CC021_6") {
        return Make<CC021_6>(row, shared);
    }
    if (name == "CC051_2") {
        return Make<CC051_2>(row, shared);
    }
    if (name == "CC051_2_1") {
        return Make<CC051_2_1>(row, shared);
    }
    if (name == "CC051_3") {
        return Make<CC051_3>(row, shared);
    }
    if (name == "CC051_5") {
        return Make<CC051_5>(row, shared);
    }
    if (name == "CC051_5_2") {
        return Make<CC051_5_2>(row, shared);
    }
    if (name == "CC051_6") {
        return Make<CC051_6>(row, shared);
    }
    if (name == "CC051_11") {
        return Make<CC051_11>(row, shared);
    }
    if (name == "CC051_4") {
        return Make<CC051_4>(row, shared);
    }
    if (name == "CC051_7_1") {
        return Make<CC051_7_1>(row, shared);
    }
    if (name == "CC051_7_2") {
        return std::make_unique<COneButtonNotice>(row, shared, COneButtonNotice::kRegistered);
    }
    if (name == "CC051_8_1") {
        return std::make_unique<COneButtonNotice>(row, shared, COneButtonNotice::kPlainCard);
    }
    if (name == "CC051_8_2") {
        return Make<CC051_8_2>(row, shared);
    }
    if (name == "CC051_9_1") {
        return Make<CC051_9_1>(row, shared);
    }
    if (name == "CC051_9_2") {
        return Make<CC051_9_2>(row, shared);
    }
    if (name == "CC051_10_0") {
        return Make<CC051_10_0>(row, shared);
    }
    if (name == "CC051_10_1") {
        return Make<CC051_10_1>(row, shared);
    }
    if (std::unique_ptr<IPage> page = MakeCarPresentPage(row, shared); page != nullptr) {
        return page;
    }
    struct NoticeRow {
        std::string_view name;
        CLoginNotice::Kind kind;
    };
    static constexpr NoticeRow kNotices[] = {
        {"CC051_3_1", CLoginNotice::kBanned},       {"CC051_3_2", CLoginNotice::kLocked},
        {"CC051_3_3", CLoginNotice::kNotRead},      {"CC051_3_4", CLoginNotice::kUnsupported},
        {"CC051_3_5", CLoginNotice::kCreateLocked}, {"CC051_9_3", CLoginNotice::kAddressRefused}};
    for (const NoticeRow& notice : kNotices) {
        if (notice.name == name) {
            return MakeNotice(row, shared, notice.kind);
        }
    }
    return nullptr;
}

}  // namespace tlayout

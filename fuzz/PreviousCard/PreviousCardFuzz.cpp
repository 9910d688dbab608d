// Any bytes as the image on a card of the previous title: an image that passes its checks decodes to a record that
// comes back the same from its own new image.
#include <cstdlib>

#include "APP/Device/PreviousCard/clK527CardData.h"
#include "fuzz/Support/Seeds.h"

namespace {

common::Bytes Seed(const clK527CardData::Image& image) {
    return {image.begin(), image.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    clK527CardData::UsePassPhrase("fuzzing");
    clK527CardData plain;
    clK527CardData named;
    named.setName(u"あいうえおか");
    named.wheel = 7;
    named.setDtor(true);
    fuzz::WriteSeeds(*argc, *argv, {Seed(plain.encode()), Seed(named.encode()), {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const clK527CardData read({data, size});
    if (!read.isValid()) {
        return 0;
    }
    clK527CardData copy = read;
    const clK527CardData again(copy.encode());
    if (!again.isValid() || static_cast<const K527CarValues&>(again) != read || again.getName() != read.getName() ||
        again.getIdType() != read.getIdType() || again.isDtor() != read.isDtor() ||
        again.isK504PresentCard() != read.isK504PresentCard()) {
        std::abort();
    }
    return 0;
}

/*
 * Keeps the table that leads from a format tag to its decoder's factory; the functions pass
 * straight through, and an unknown tag finds null.
 */
#include "sound/Decoder/Decoder.h"

namespace {

kvus::Registry<kvus::DecoderRecord, 9> g_decoders;

}  // namespace

kvus::Tag kvusCoreDecoderRegister(const kvus::DecoderRecord& record) {
    return g_decoders.Register(record);
}

void kvusCoreDecoderClear() {
    g_decoders.Clear();
}

bool kvusCoreDecoderIsRegistered(kvus::Tag tag) {
    return g_decoders.Find(tag) != nullptr;
}

const kvus::DecoderRecord* kvusCoreDecoderFind(kvus::Tag tag) {
    return g_decoders.Find(tag);
}

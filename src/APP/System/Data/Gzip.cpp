/*
 * Pulls a gzip image through a Boost filter chain into a local string and hands that to the caller
 * only once the whole image has been unpacked.
 */
#include "APP/System/Data/Gzip.h"

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_streambuf.hpp>

#include "APP/System/Log/Log.h"

namespace Gzip {
namespace {

namespace io = boost::iostreams;

// The largest window deflate allows, so streams packed with a smaller one can be read too.
constexpr int kWindowBits = 15;
constexpr std::streamsize kBufferSize = 4096;

}  // namespace

bool Decompress(String& output, std::span<const std::uint8_t> input) {
    try {
        io::filtering_istreambuf source;
        // The filter goes in before the source: pushing a device completes the chain.
        source.push(io::basic_gzip_decompressor<Sys::Allocator<char>>(kWindowBits, kBufferSize), kBufferSize);
        source.push(io::array_source(reinterpret_cast<const char*>(input.data()), input.size()), kBufferSize);
        String plain;
        io::copy(source, io::back_inserter(plain), kBufferSize);
        output = std::move(plain);
    } catch (const std::exception& error) {
        Sys::Printf(Sys::kLogError, " Gzip::%s(): %s\n", __func__, error.what());
        return false;
    }
    Sys::Printf(Sys::kLogInfo, " Gzip::%s(): %d to %d\n", __func__, static_cast<int>(input.size()),
                static_cast<int>(output.size()));
    return true;
}

}  // namespace Gzip

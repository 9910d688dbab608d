# The installed libraries, and the targets by which components name them. Their packages: scripts/packages.txt.

find_package(Threads REQUIRED)                                             # Threads::Threads
find_package(Boost 1.74 REQUIRED COMPONENTS system iostreams regex)        # Boost::headers, Boost::iostreams, ...
find_package(Protobuf REQUIRED)                                            # protobuf::libprotobuf, protobuf::protoc
find_package(SQLite3 REQUIRED)                                             # SQLite::SQLite3
find_package(OpenSSL 3 REQUIRED)                                           # OpenSSL::SSL, OpenSSL::Crypto
find_package(CURL REQUIRED)                                                # CURL::libcurl
find_package(ZLIB REQUIRED)                                                # ZLIB::ZLIB
find_package(X11 REQUIRED)                                                 # X11::X11, X11::xcb, X11::Xtst
find_package(ALSA REQUIRED)                                                # ALSA::ALSA
find_package(Freetype REQUIRED)                                            # Freetype::Freetype
find_package(PNG REQUIRED)                                                 # PNG::PNG
find_package(GTest REQUIRED)                                               # GTest::gtest, GTest::gmock
find_package(benchmark REQUIRED)                                           # benchmark::benchmark

find_package(PkgConfig REQUIRED)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)                          # PkgConfig::GL (with GLX)
pkg_check_modules(Lua REQUIRED IMPORTED_TARGET lua5.1)                     # PkgConfig::Lua
pkg_check_modules(Video REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale) # PkgConfig::Video
pkg_check_modules(XcbInput REQUIRED IMPORTED_TARGET xcb-xinput)            # PkgConfig::XcbInput

# Whatever includes Boost.Asio links `asio`. Its memory fences mean nothing to the thread sanitizer, which g++ warns of.
add_library(asio INTERFACE)
target_link_libraries(asio INTERFACE Boost::headers Threads::Threads)
target_compile_options(asio INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)

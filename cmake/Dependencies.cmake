find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(Epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(Png REQUIRED IMPORTED_TARGET libpng16)

# Only the headers of a library that the program opens on first use rather than links, and what it links in its place.
function(nuvaro_headers_of name package)
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${package},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${name} INTERFACE $<TARGET_PROPERTY:${package},INTERFACE_COMPILE_OPTIONS>)
    target_link_libraries(${name} INTERFACE ${ARGN} ${CMAKE_DL_LIBS})
endfunction()

pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale libswresample)
# src/Engine/Media/Decoding/FfmpegLibraries.cpp
nuvaro_headers_of(FfmpegHeaders PkgConfig::FFmpeg)
pkg_check_modules(OpenXR REQUIRED IMPORTED_TARGET openxr)
pkg_check_modules(Pango REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
pkg_check_modules(LibZip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(Glib REQUIRED IMPORTED_TARGET glib-2.0 gobject-2.0 gio-2.0 gmodule-2.0)
pkg_check_modules(Soup REQUIRED IMPORTED_TARGET libsoup-3.0)
# src/Core/Net/SoupLibrary.cpp
nuvaro_headers_of(SoupHeaders PkgConfig::Soup PkgConfig::Glib)
pkg_check_modules(GStreamer REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0 gstreamer-webrtc-1.0 gstreamer-sdp-1.0
    gstreamer-rtp-1.0)
# src/Engine/Rtc/GstLibraries.cpp
nuvaro_headers_of(GstreamerHeaders PkgConfig::GStreamer PkgConfig::Glib)
pkg_check_modules(Nice REQUIRED IMPORTED_TARGET nice)
# src/Engine/Rtc/Ice/NiceLibrary.cpp
nuvaro_headers_of(NiceHeaders PkgConfig::Nice PkgConfig::Glib)

# Debian's echo canceller also carries the main() of a tool of its own, which would stand in for a program's main that
# comes from an archive, as the tests' and the fuzzer's do. A copy of its archive without that tool is linked instead.
pkg_check_modules(AudioProcessingPc REQUIRED webrtc-audio-processing)
find_library(AUDIO_PROCESSING_ARCHIVE libwebrtc_audio_processing.a HINTS ${AudioProcessingPc_LIBRARY_DIRS} REQUIRED)
set(audio_processing ${CMAKE_BINARY_DIR}/deps/libwebrtc_audio_processing.a)
if(NOT EXISTS ${audio_processing} OR ${AUDIO_PROCESSING_ARCHIVE} IS_NEWER_THAN ${audio_processing})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/deps)
    file(COPY_FILE ${AUDIO_PROCESSING_ARCHIVE} ${audio_processing})
    execute_process(COMMAND ${CMAKE_AR} d ${audio_processing} libwebrtc_audio_processing_la-click_annotate.o
        COMMAND_ERROR_IS_FATAL ANY)
endif()
add_library(AudioProcessing STATIC IMPORTED)
set_target_properties(AudioProcessing PROPERTIES IMPORTED_LOCATION ${audio_processing})
target_include_directories(AudioProcessing SYSTEM INTERFACE ${AudioProcessingPc_INCLUDE_DIRS})
target_compile_options(AudioProcessing INTERFACE ${AudioProcessingPc_CFLAGS_OTHER})
find_package(Threads REQUIRED)
target_link_libraries(AudioProcessing INTERFACE Threads::Threads)

find_package(CURL REQUIRED)
# src/Core/Http/CurlLibrary.cpp
nuvaro_headers_of(CurlHeaders CURL::libcurl)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FFMPEG ffmpeg REQUIRED)

set(NUVARO_DEPS ${PROJECT_SOURCE_DIR}/build/deps)
if(NOT EXISTS ${NUVARO_DEPS}/yoga OR NOT EXISTS ${NUVARO_DEPS}/fontawesome)
    message(FATAL_ERROR "Yoga or the icon font is missing from ${NUVARO_DEPS}. Run scripts/setup.")
endif()

file(GLOB_RECURSE yoga_sources ${NUVARO_DEPS}/yoga/yoga/*.cpp)
add_library(yoga STATIC ${yoga_sources})
target_include_directories(yoga SYSTEM PUBLIC ${NUVARO_DEPS}/yoga)
target_compile_options(yoga PRIVATE -w -O2)

# The speech library is loaded at run time, from beside the program. Without it the player runs without voice control.
set(NUVARO_VOSK ${NUVARO_DEPS}/vosk/lib/linux-x86_64/libvosk.so)
if(EXISTS ${NUVARO_VOSK})
    file(COPY ${NUVARO_VOSK} DESTINATION ${CMAKE_BINARY_DIR}/bin)
else()
    message(WARNING "The speech library is missing from ${NUVARO_DEPS}. Run scripts/setup.")
endif()

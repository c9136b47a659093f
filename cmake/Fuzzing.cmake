# libFuzzer needs coverage counters in the code that it explores. Only the readers are compiled again with them; the
# linker prefers these copies and takes everything else from the libraries as they are.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT NUVARO_SANITIZERS MATCHES "address")
    return()
endif()

file(GLOB readers CONFIGURE_DEPENDS
    src/Application/DeepLink/DeepLinkHandler.cpp
    src/Application/Migration/Migrations/V4*.cpp
    src/Core/Json/*.cpp
    src/Core/Time/DateTime.cpp
    src/Data/Account/JwtDecoder.cpp
    src/Data/Conversion/*.cpp
    src/Engine/Media/SubtitleTrack.cpp
    src/Platform/Internal/GraphQLClient.cpp
    src/Platform/Internal/SecretMask.cpp
    src/Toolkit/Text/RichText.cpp
    src/Voice/Models/ModelArchive.cpp)
nuvaro_program(Fuzzer SOURCES tests/fuzz/*.cpp ${readers}
    USES Application CoreTestSupport nlohmann_json::nlohmann_json OpenSSL::Crypto)
target_compile_options(Fuzzer PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table,trace-cmp)
target_link_options(Fuzzer PRIVATE -fsanitize=fuzzer)

file(GLOB seed_folders CONFIGURE_DEPENDS tests/fuzz/seeds/*)
foreach(folder IN LISTS seed_folders)
    cmake_path(GET folder FILENAME name)
    file(GLOB seeds CONFIGURE_DEPENDS ${folder}/*)
    list(JOIN seeds "," seeds)
    add_test(NAME Fuzz.${name} COMMAND Fuzzer -seed=1 -runs=100 -seed_inputs=${seeds})
    set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT NUVARO_FUZZ_TARGET=${name})
endforeach()

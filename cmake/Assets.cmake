# Programs find their assets in ../share/nuvaro-player, in the build tree as in an installed one. The build tree
# holds links, so an edited style sheet needs no build. Drawings are rendered to PNG.
set(asset_folder share/nuvaro-player)
set(built_assets)

function(nuvaro_asset source name)
    set(output ${CMAKE_BINARY_DIR}/${asset_folder}/${name})
    cmake_path(GET output PARENT_PATH folder)
    cmake_path(GET name PARENT_PATH subfolder)
    file(MAKE_DIRECTORY ${folder})
    if(name MATCHES "\\.svg$")
        cmake_path(REPLACE_EXTENSION output LAST_ONLY png)
        add_custom_command(OUTPUT ${output} DEPENDS ${source} COMMAND ${RSVG_CONVERT} -o ${output} ${source})
        set(built_assets ${built_assets} ${output} PARENT_SCOPE)
        install(FILES ${output} DESTINATION ${asset_folder}/${subfolder})
    else()
        file(RELATIVE_PATH link ${folder} ${source})
        file(CREATE_LINK ${link} ${output} SYMBOLIC)
        cmake_path(GET name FILENAME file)
        install(FILES ${source} DESTINATION ${asset_folder}/${subfolder} RENAME ${file})
    endif()
endfunction()

file(GLOB_RECURSE assets CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets assets/*)
foreach(name IN LISTS assets)
    nuvaro_asset(${PROJECT_SOURCE_DIR}/assets/${name} ${name})
endforeach()
nuvaro_asset(${NUVARO_DEPS}/fontawesome/webfonts/fa-solid-900.ttf fonts/fa-solid-900.ttf)

# The licence of everything that the tree bundles, each beginning with a line that names the files it covers, which
# the test InstallTree checks against every library and font of an installed tree.
function(nuvaro_licence name covers)
    set(text "Covers: ${covers}\n\n")
    foreach(part IN LISTS ARGN)
        file(READ ${part} content)
        string(APPEND text "${content}")
    endforeach()
    set(output ${CMAKE_BINARY_DIR}/${asset_folder}/licences/${name}.txt)
    # A build tree of an earlier layout holds a link here, through which a write would change the original.
    file(REMOVE ${output})
    file(WRITE ${output} "${text}")
    install(FILES ${output} DESTINATION ${asset_folder}/licences)
endfunction()

nuvaro_licence(FontAwesome "fa-solid-900.ttf" ${NUVARO_DEPS}/fontawesome/LICENSE.txt)
# Compiled into the programs.
nuvaro_licence(Yoga "nuvaro-player" ${NUVARO_DEPS}/yoga/LICENSE)
if(EXISTS ${NUVARO_VOSK})
    # The npm package names its licence but carries no text of it; Debian's copy is the same text.
    nuvaro_licence(Vosk "libvosk.so" ${PROJECT_SOURCE_DIR}/cmake/licences/Vosk.txt /usr/share/common-licenses/Apache-2.0)
endif()

# The clip with which a trainee checks that the device plays 4K: the logo, swaying on a dark ground.
set(logo ${CMAKE_BINARY_DIR}/${asset_folder}/images/brand/logo.png)
set(test_clip ${CMAKE_BINARY_DIR}/${asset_folder}/videos/NuvaroLogo4K.mp4)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${asset_folder}/videos)
add_custom_command(OUTPUT ${test_clip} DEPENDS ${logo} VERBATIM
    COMMAND ${FFMPEG} -v error -y -f lavfi -i color=0x26272C:3840x2160:d=2:r=24 -i ${logo}
            -filter_complex "[1]scale=1100:-1[logo]$<SEMICOLON>[0][logo]overlay=(W-w)/2+500*sin(PI*t):(H-h)/2"
            -c:v libx264 -preset ultrafast -pix_fmt yuv420p ${test_clip})
install(FILES ${test_clip} DESTINATION ${asset_folder}/videos)

add_custom_target(assets DEPENDS ${built_assets} ${test_clip})

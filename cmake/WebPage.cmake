# Copies the web page's files next to the game's .js/.wasm/.data and writes the service
# worker's list of files with a version made of their hashes:
#   cmake -DSOURCE=web -DOUT=build-web -DNATIVE=<native build> -P WebPage.cmake
# The icons of the manifest are painted by the native build's icon tool, at the sizes
# browsers ask for to install a page (192 and 512 pixels).
foreach(f index.html manifest.webmanifest loader.js)
  configure_file(${SOURCE}/${f} ${OUT}/${f} COPYONLY)
endforeach()
file(MAKE_DIRECTORY ${OUT}/icons)
foreach(size 192 512)
  if(NOT EXISTS ${OUT}/icons/icon-${size}.png)
    execute_process(COMMAND ${NATIVE}/tools/icon/picture_icon
                            --in ${NATIVE}/assets/resources/Portraits/Pictures/8.png
                            --size ${size} --out ${OUT}/icons/icon-${size}.png
                    RESULT_VARIABLE painted)
    if(NOT painted EQUAL 0)
      message(FATAL_ERROR "the ${size} px icon could not be painted")
    endif()
  endif()
endforeach()

set(files index.html manifest.webmanifest loader.js picture-tiles.js picture-tiles.wasm
          picture-tiles.data icons/icon-192.png icons/icon-512.png)
set(hashes "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${h}")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
file(READ ${SOURCE}/sw.js sw)
string(REPLACE "@VERSION@" "${version}" sw "${sw}")
string(REPLACE "@FILES@" "${list}" sw "${sw}")
file(WRITE ${OUT}/sw.js.new "${sw}")
file(COPY_FILE ${OUT}/sw.js.new ${OUT}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/sw.js.new)

# One picture of the web build's assets, palette-reduced for a smaller download:
#   cmake -DIN=picture.png -DOUT=staged.png -DPNGQUANT=/usr/bin/pngquant -P WebQuantize.cmake
# pngquant keeps the picture when it cannot reach the quality asked for (or would make the
# file larger): then the original is copied.
execute_process(COMMAND ${PNGQUANT} --quality 65-92 --speed 3 --strip --skip-if-larger
                        --force --output ${OUT} -- ${IN}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUT})
  file(COPY_FILE ${IN} ${OUT})
endif()

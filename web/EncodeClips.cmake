# Encodes every WAV of IN as Ogg Vorbis of the same name in OUT (cmake -P; OGGENC, QUALITY).
file(GLOB clips ${IN}/*.wav)
foreach(clip ${clips})
  get_filename_component(name ${clip} NAME_WE)
  execute_process(COMMAND ${OGGENC} --quiet -q ${QUALITY} -o ${OUT}/${name}.ogg ${clip} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oggenc failed on ${clip}")
  endif()
endforeach()

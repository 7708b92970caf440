# Runs `ar -M` on the MRI script SCRIPT (which names the archive to make and the
# archives to put in it): cmake -DAR=ar -DSCRIPT=file.mri -P OrvaneJoinArchives.cmake
execute_process(COMMAND "${AR}" -M INPUT_FILE "${SCRIPT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${AR} -M ${SCRIPT} failed: ${result}")
endif()

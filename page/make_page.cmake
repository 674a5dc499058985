# SPDX-License-Identifier: MIT
# Run by the build: the page made whole from its template, its script (the files SCRIPTS
# names, joined in that order), its worker, the sample city file and the module, in base64,
# so that one file holds everything. MODULE, BASE64, SAMPLE, SCRIPTS, SOURCE_DIR and OUTPUT
# say what and where.
execute_process(COMMAND ${BASE64} -w 0 ${MODULE} OUTPUT_VARIABLE PAGE_MODULE COMMAND_ERROR_IS_FATAL ANY)
set(PAGE_SCRIPT "")
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(script ${scripts})
  file(READ ${SOURCE_DIR}/${script} text)
  string(APPEND PAGE_SCRIPT "${text}\n")
endforeach()
file(READ ${SOURCE_DIR}/worker.js WORKER_SCRIPT)
file(READ ${SAMPLE} SAMPLE_CITIES)
# A script ends at the first "</script" wherever it stands, and "<!--" in one changes how
# the rest is read, so none of the parts may hold either.
foreach(part PAGE_SCRIPT WORKER_SCRIPT SAMPLE_CITIES)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" end_tag)
  string(FIND "${lower}" "<!--" comment)
  if(NOT end_tag EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${part} holds </script or <!--: it would change where its script ends")
  endif()
endforeach()
configure_file(${SOURCE_DIR}/page.html ${OUTPUT}.part @ONLY)
file(RENAME ${OUTPUT}.part ${OUTPUT})

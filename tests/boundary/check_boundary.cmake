# Checks that a backend library can reach the boundary and base but no core
# header. Run with -DCOMPILER=... -DINCLUDES=dir|dir|... -DPROBE=backend_probe.cpp
# -DLIBRARY=name; fails with a message naming the header that leaked through.

string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only -x c++)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags "-I${dir}")
endforeach()

execute_process(COMMAND ${COMPILER} ${flags} ${PROBE}
                RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${LIBRARY}: the boundary and base do not compile with its include path:\n${errors}")
endif()

# One header of each core folder.
foreach(header app/global_module.h net/http_downloader.h telemetry/machine_fingerprint.h
               ui/toolkit/zr_form.h)
  execute_process(COMMAND ${COMPILER} ${flags} "-DTARVOLEN_CORE_HEADER=\"${header}\"" ${PROBE}
                  RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REPLACE "." "\\." pattern "${header}")
  if(code EQUAL 0)
    message(FATAL_ERROR "${LIBRARY}: the core header ${header} is on its include path")
  elseif(NOT errors MATCHES "${pattern}(: No such file or directory|' file not found)")
    # Found, but broken without the core's own include path; or another fault.
    message(FATAL_ERROR "${LIBRARY}: ${header} was not reported missing:\n${errors}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: no core header reachable")

# Fails when a file of one floor includes a project header from a floor it
# may not reach. Run by the build (see ohmvist_floor in cmake/floors.cmake):
#
#   cmake -DLISTS=lists.cmake -DSTAMP=file -P check_includes.cmake
#
# where lists.cmake sets FILES (the files to look at) and ALLOWED (the
# folders they may include from).
# A quoted include whose first path component is one of the project's top
# folders must name an allowed one; system and library headers (<...>) and
# headers beside the file are not looked at.
cmake_minimum_required(VERSION 3.25)
include("${LISTS}")
set(project_folders core text ui convert tests bench fuzz tools)
set(faults "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" folder "${line}")
    if(folder IN_LIST project_folders AND NOT folder IN_LIST ALLOWED)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" ", " allowed "${ALLOWED}")
  message(FATAL_ERROR "An include reaches above its floor (this floor may include ${allowed} only):${faults}")
endif()
file(TOUCH "${STAMP}")

# Header views: how the build keeps the layers apart.
#
# Every target sees the headers of its own layer and of the layers beneath it, and no others. A
# view is a folder in the build tree holding links to chosen headers under their repository
# paths ("platform/drawing/surface.h"), and a target's only include folders are its views (and
# the public include/ folder). So an include that points up, or sideways into another target's
# inside, names a file that is not there and fails to compile.
#
# tavlo_header_view(<target> <INTERFACE|PUBLIC|PRIVATE> <pattern>...)
#   Each pattern is a folder (all its *.h, not those of its subfolders) or a glob of headers,
#   relative to the repository root. The view is made again at every configure, and the globs
#   make CMake configure again when a header is added or removed.
function(tavlo_header_view target scope)
  set(view "${PROJECT_BINARY_DIR}/header-views/${target}")
  file(REMOVE_RECURSE "${view}")
  foreach(pattern IN LISTS ARGN)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${pattern}")
      set(pattern "${pattern}/*.h")
    endif()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
         "${PROJECT_SOURCE_DIR}/${pattern}")
    if(NOT headers)
      message(FATAL_ERROR "tavlo_header_view(${target}): no header matches ${pattern}")
    endif()
    foreach(header IN LISTS headers)
      get_filename_component(folder "${view}/${header}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${view}/${header}" SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${view}>")
endfunction()

# vaz_expose_headers(<target> <name>)
#
# Offers <target>'s headers as "<name>/<header>.h" to the target itself and
# to whatever links it, and to nobody else. The include directory is a folder
# of the build tree, exposed/<target>, that holds only <name>: a link to the
# target's source folder. (Offering src/ itself would offer every library's
# headers to every library, whatever it links, and the layering would hold
# only by custom.)
#
# Where the file system makes no symbolic links (Windows without the
# privilege), <name> is a folder of forwarding headers instead, one for each
# header, including the original by its full path; a header added to the
# source folder re-runs CMake, which forwards it too. Copies would go stale
# as the headers are edited.
include_guard(GLOBAL)

function(vaz_expose_headers target name)
  get_target_property(source ${target} SOURCE_DIR)
  set(exposed ${CMAKE_BINARY_DIR}/exposed/${target})
  set(folder ${exposed}/${name})
  file(MAKE_DIRECTORY ${exposed})

  # A link left by an earlier configuration of another checkout.
  if(IS_SYMLINK ${folder})
    file(READ_SYMLINK ${folder} linked)
    if(NOT linked STREQUAL source)
      file(REMOVE ${folder})
    endif()
  endif()
  if(NOT EXISTS ${folder})
    file(CREATE_LINK ${source} ${folder} SYMBOLIC RESULT link_result)
    if(NOT link_result EQUAL 0)
      message(STATUS "${target}: no symbolic link (${link_result}); forwarding its headers")
    endif()
  endif()
  if(NOT IS_SYMLINK ${folder})
    _vaz_forward_headers(${source} ${folder})
  endif()

  target_include_directories(${target} PUBLIC ${exposed})
endfunction()

# Makes <folder> hold one forwarding header for each header of <source>, and
# nothing else; a forwarding header already right is left untouched, so that
# configuring again rebuilds nothing.
function(_vaz_forward_headers source folder)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  foreach(header IN LISTS headers)
    set(forwarding "#include \"${source}/${header}\"\n")
    set(present "")
    if(EXISTS ${folder}/${header})
      file(READ ${folder}/${header} present)
    endif()
    if(NOT present STREQUAL forwarding)
      file(WRITE ${folder}/${header} "${forwarding}")
    endif()
  endforeach()
  file(GLOB_RECURSE forwarded RELATIVE ${folder} ${folder}/*)
  foreach(header IN LISTS forwarded)
    if(NOT header IN_LIST headers)
      file(REMOVE ${folder}/${header})
    endif()
  endforeach()
endfunction()

# The web build's list of examples, examples.html: a link to each example's
# page with its picture. Included from GlowfieldWeb.cmake.
#
# glowfield_web_page calls glowfield_web_index_add for every page; a page is
# an example when docs/example-<page>.png exists. The list is written anew
# with each one added, so once the build is configured it holds them all.
# The listing and the pictures go into the web zip.

set_property(GLOBAL PROPERTY GLOWFIELD_WEB_EXAMPLES "")

function(glowfield_web_index_add page target)
  set(picture "${PROJECT_SOURCE_DIR}/docs/example-${page}.png")
  if(NOT EXISTS "${picture}")
    return()
  endif()
  configure_file("${picture}" "${GLOWFIELD_WEB_DIR}/example-${page}.png" COPYONLY)
  # The pages themselves go into the zip with the other programs
  # (GlowfieldPackage.cmake).
  install(FILES "${GLOWFIELD_WEB_DIR}/example-${page}.png" DESTINATION . COMPONENT web)

  get_property(pages GLOBAL PROPERTY GLOWFIELD_WEB_EXAMPLES)
  if(NOT pages)
    install(FILES "${GLOWFIELD_WEB_DIR}/examples.html" DESTINATION . COMPONENT web)
  endif()
  list(APPEND pages "${page}")
  set_property(GLOBAL PROPERTY GLOWFIELD_WEB_EXAMPLES "${pages}")
  set(GLOWFIELD_EXAMPLE_LINKS "")
  foreach(p IN LISTS pages)
    string(APPEND GLOWFIELD_EXAMPLE_LINKS
      "  <li><a href=\"${p}.html\"><img src=\"example-${p}.png\" alt=\"${p}\"><span>${p}</span></a></li>\n")
  endforeach()
  configure_file("${PROJECT_SOURCE_DIR}/platform/web/examples.html.in"
    "${GLOWFIELD_WEB_DIR}/examples.html" @ONLY)
endfunction()

# Installing Tavlo: the archive and the public headers, a CMake package (find_package(Tavlo)
# gives Tavlo::tavlo) and a pkg-config file.

include(CMakePackageConfigHelpers)

set(TAVLO_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tavlo")

install(TARGETS tavlo EXPORT TavloTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/tavlo"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT TavloTargets NAMESPACE Tavlo:: DESTINATION "${TAVLO_CMAKE_DIR}")

configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/TavloConfig.cmake.in"
                              "${PROJECT_BINARY_DIR}/TavloConfig.cmake"
                              INSTALL_DESTINATION "${TAVLO_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/TavloConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/TavloConfig.cmake"
              "${PROJECT_BINARY_DIR}/TavloConfigVersion.cmake"
        DESTINATION "${TAVLO_CMAKE_DIR}")

# The prefix is found from where the file lies, so that an installation may be moved (or made
# with cmake --install --prefix) and still point at itself.
file(RELATIVE_PATH TAVLO_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" TAVLO_PC_TO_PREFIX "${TAVLO_PC_TO_PREFIX}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/tavlo.pc.in" "${PROJECT_BINARY_DIR}/tavlo.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tavlo.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tavlo")

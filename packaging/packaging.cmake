# Desktop integration and the Debian package. Included from the root after
# every folder, so that the package holds what their install rules lay out:
# the programs, mapper/ and the translation catalogues in lib/ziriri (the
# application directory), with relative links in bin/.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ziriri.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ziriri.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME ziriri)
set(CPACK_PACKAGE_VENDOR "FC Cartridge Ziriri")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Driver for the FC Cartridge Ziriri Famicom/NES cartridge reader/writer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Identifies Famicom/NES cartridges against a built-in catalogue, dumps them into iNES images, reads and "
       "writes their save memory and programs flash cartridges, through the USB reader/writer's volume. "
       "Provides the window (ziriri) and the command line (ziriri-cli).")
if(ZIRIRI_SUPPORT_ADDRESS)
  set(CPACK_PACKAGE_CONTACT "FC Cartridge Ziriri <${ZIRIRI_SUPPORT_ADDRESS}>")
else()
  set(CPACK_PACKAGE_CONTACT "FC Cartridge Ziriri developers")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(ZIRIRI_WEB_ADDRESS)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZIRIRI_WEB_ADDRESS})
endif()
# The shared libraries (Qt 5 with its platform plugins, zlib, nettle, the C++
# runtime) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# What `cmake --install` puts under the prefix, and the Debian package made
# from it by CPack.

install(TARGETS ombel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/ombel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/ombel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/ombel-64.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME ombel.png)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombel)
set(CPACK_PACKAGE_VENDOR "Ombel")
set(CPACK_PACKAGE_CONTACT "Équipe Ombel <ombel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Éditeur de documents XML par formulaires")
set(CPACK_PACKAGE_DESCRIPTION
    "Ombel modifie un document XML au moyen de formulaires générés à partir d'une description d'interface utilisateur.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The dependencies are those dpkg-shlibdeps reads from the program's libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the edit fields' context menu, the standard buttons) in
# French; the program runs without them, in English there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)

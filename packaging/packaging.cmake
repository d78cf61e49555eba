# Installs the program as a desktop application (the program and its two tools, the menu entry,
# icons, AppStream data, manual pages) and packs it with `cpack -G DEB`.
include(GNUInstallDirs)

set(VEXO_APP_ID net.vexovov.Vexo)
set(vexo_packaging_src ${CMAKE_CURRENT_LIST_DIR})
set(vexo_packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(vexo_packaging_files "")

# The program carries its own copies of the front and tagstamp; these are for the command line.
install(TARGETS vexo vexo-ffmpeg tagstamp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The About box's music player, which the program loads from its own folder when the box opens.
install(TARGETS vexo_music LIBRARY DESTINATION ${VEXO_MUSIC_MODULE_DIR})
install(FILES ${vexo_packaging_src}/${VEXO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vexo_packaging_src}/${VEXO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Every icon size is rendered from the one drawing.
set(vexo_icon_svg ${vexo_packaging_src}/icons/${VEXO_APP_ID}.svg)
install(FILES ${vexo_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    foreach(size 16 22 24 32 48 64 128 256)
        set(dir ${vexo_packaging_out}/icons/${size}x${size})
        set(png ${dir}/${VEXO_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png}.part
                    ${vexo_icon_svg}
            COMMAND ${CMAKE_COMMAND} -E rename ${png}.part ${png}
            DEPENDS ${vexo_icon_svg}
            COMMENT "Rendering the ${size} pixel icon"
            VERBATIM
        )
        list(APPEND vexo_packaging_files ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert (Debian: librsvg2-bin) is missing: no PNG icons to install")
endif()

# Manual pages: the tools' from their -h text, the program's from its own source.
set(vexo_man_out ${vexo_packaging_out}/man)
set(vexo_man_source "Vexo VOV Ozezeze ${PROJECT_VERSION}")
macro(vexo_man_from_help target summary)
    set(page ${vexo_man_out}/${target}.1.gz)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${vexo_man_out}
        COMMAND sh ${vexo_packaging_src}/man/help-to-man.sh $<TARGET_FILE:${target}> ${target}
                "${summary}" "${vexo_man_source}" ${page}
        DEPENDS ${target} ${vexo_packaging_src}/man/help-to-man.sh
                ${vexo_packaging_src}/man/help-to-man.awk
        COMMENT "Writing the manual page of ${target} from its -h text"
        VERBATIM
    )
    list(APPEND vexo_packaging_files ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endmacro()
# The summary stands in NAME unless the -h text's first line gives its own ("NAME - summary").
vexo_man_from_help(vexo-ffmpeg "convert with classic ffmpeg options")
vexo_man_from_help(tagstamp "write complete metadata into an FLV file")

set(vexo_page ${vexo_man_out}/vexo.1.gz)
add_custom_command(
    OUTPUT ${vexo_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${vexo_man_out}
    COMMAND sh ${vexo_packaging_src}/man/fill-presets.sh $<TARGET_FILE:vexo>
            ${vexo_packaging_src}/man/vexo.1 ${vexo_page}
    DEPENDS vexo ${vexo_packaging_src}/man/vexo.1 ${vexo_packaging_src}/man/fill-presets.sh
    COMMENT "Writing the manual page of vexo with its presets"
    VERBATIM
)
list(APPEND vexo_packaging_files ${vexo_page})
install(FILES ${vexo_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's copyright and changelog, where Debian's tools look for them.
set(vexo_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vexo)
set(vexo_changelog ${vexo_packaging_out}/changelog.gz)
add_custom_command(
    OUTPUT ${vexo_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${vexo_packaging_out}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"" gzip
            ${vexo_packaging_src}/debian/changelog ${vexo_changelog}
    DEPENDS ${vexo_packaging_src}/debian/changelog
    COMMENT "Compressing the changelog"
    VERBATIM
)
list(APPEND vexo_packaging_files ${vexo_changelog})
install(FILES ${vexo_changelog} ${vexo_packaging_src}/debian/copyright DESTINATION ${vexo_doc_dir})

add_custom_target(vexo_packaging_files ALL DEPENDS ${vexo_packaging_files})

# The Debian package: library dependencies come from dpkg-shlibdeps; ffmpeg is run, not linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexo VOV")
set(CPACK_PACKAGE_CONTACT "Vexo VOV <packages@vexovov.net>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.vexovov.net/flv")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video converter for the web, with players and HTML pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexo VOV Ozezeze turns a video into Flash Video (FLV), MPEG, AVI, WMV, or\n"
    "MP2, MP3 or WAV audio in one window, through the system's ffmpeg. FLV output\n"
    "gets complete metadata. It writes two web video players, the HTML code that\n"
    "embeds them and a page next to the new video. The interface speaks French\n"
    "and English.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ffmpeg)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)

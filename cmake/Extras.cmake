# The PDF guide: the program's own help texts, printed through the report engine
# into Guida.pdf in the program folder. It is made again whenever the tool
# relinks, that is whenever the core (where the texts live) or the design change.
add_executable(make_guide tools/make_guide.cpp src/reports/reports.qrc)
target_link_libraries(make_guide PRIVATE tornevo_core)

add_custom_command(
  OUTPUT ${TORNEVO_PROGRAM_DIR}/Guida.pdf
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:make_guide> ${TORNEVO_PROGRAM_DIR}/Guida.pdf
  DEPENDS make_guide
  COMMENT "Printing the guide Guida.pdf"
  VERBATIM)
add_custom_target(guide ALL DEPENDS ${TORNEVO_PROGRAM_DIR}/Guida.pdf)

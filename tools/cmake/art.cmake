# Every picture drawn, rendered once: the contact sheet fails on a composition
# list with errors or a picture that cannot be built.
if(BUILD_TESTING)
  add_test(NAME art.contact_sheet COMMAND quillmoor --contact-sheet ${CMAKE_BINARY_DIR}/contact-sheet)
endif()

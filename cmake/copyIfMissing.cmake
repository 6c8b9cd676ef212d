# cmake -DSOURCE=file -DDIRECTORY=folder -P copyIfMissing.cmake: copies the file into the folder
# unless a file of its name is there already, which may be one the user has edited.
get_filename_component(name "${SOURCE}" NAME)
if(NOT EXISTS "${DIRECTORY}/${name}")
  file(COPY "${SOURCE}" DESTINATION "${DIRECTORY}")
endif()

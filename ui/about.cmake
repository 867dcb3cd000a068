# Owned by the About window's work: its sources and the libraries they need.
# libjpeg (IJG API, version 62) decodes the banner; Qt's own JPEG plugin is not used.
find_package(JPEG REQUIRED)

set(VELMORA_ABOUT_SOURCES
  Contact.h
  JpegPicture.h
  JpegPicture.cpp
  Unit2.h
  Unit2.cpp
  about.qrc
)
set(VELMORA_ABOUT_LIBRARIES JPEG::JPEG)

target_sources(kemr406t PRIVATE
  communication/communicationfactory.h
  communication/usbcommunication.h
  communication/usbcommunication.cpp
  communication/comcommunication.h
  communication/comcommunication.cpp
  communication/netcommunication.h
  communication/netcommunication.cpp
  communication/communicationmanage.h
  communication/communicationmanage.cpp
  communication/frameparser.h
  communication/frameparser.cpp
  communication/framefilter.h
  communication/framefilter.cpp
  communication/communicationthread.h
  communication/communicationthread.cpp
)

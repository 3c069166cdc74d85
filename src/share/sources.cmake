target_sources(kemr406t PRIVATE
  share/alldata.h
  share/alldata.cpp
  share/alldataframe.cpp
  share/alldatalog.cpp
  share/alldataservices.cpp
  share/dlog.h
  share/oneshottimer.h
  share/protocol.h
  share/qaesencryption.h
  share/qaesencryption.cpp
  share/scenefile.h
  share/scenefile.cpp
)

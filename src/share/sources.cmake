target_sources(kemr406t PRIVATE
  share/alldata.h
  share/alldata.cpp
  share/dlog.h
  share/protocol.h
  share/qaesencryption.h
  share/alldataframe.cpp
  share/stubs.cpp
)

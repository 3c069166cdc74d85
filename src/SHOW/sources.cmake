target_sources(kemr406t PRIVATE
  SHOW/channelwindows.h SHOW/channelwindows.cpp SHOW/channelwindows.ui
  SHOW/delayview.h SHOW/delayview.cpp SHOW/delayview.ui
  SHOW/delaywindows.h SHOW/delaywindows.cpp SHOW/delaywindows.ui
  SHOW/remixedview.h SHOW/remixedview.cpp SHOW/remixedview.ui
  SHOW/remixedwindows.h SHOW/remixedwindows.cpp SHOW/remixedwindows.ui
)

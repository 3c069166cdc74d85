target_sources(kemr406t PRIVATE
  SHOW/channelwindows.h SHOW/channelwindows.cpp SHOW/channelwindows.ui
  SHOW/delayview.h SHOW/delayview.cpp SHOW/delayview.ui
  SHOW/delaywindows.h SHOW/delaywindows.cpp SHOW/delaywindows.ui
  SHOW/remixedview.h SHOW/remixedview.cpp SHOW/remixedview.ui
  SHOW/remixedwindows.h SHOW/remixedwindows.cpp SHOW/remixedwindows.ui
)

# Dialogs opened from the main window (minimal until their forms are built).
target_sources(kemr406t PRIVATE
  SHOW/dialogframe.h SHOW/dialogframe.cpp
  SHOW/aboutwindows.h SHOW/aboutwindows.cpp
  SHOW/encryptionwindows.h SHOW/encryptionwindows.cpp
  SHOW/gatewindows.h SHOW/gatewindows.cpp
  SHOW/inputvolumewindows.h SHOW/inputvolumewindows.cpp
  SHOW/linkwindows.h SHOW/linkwindows.cpp
  SHOW/onoffwindows.h SHOW/onoffwindows.cpp
  SHOW/powerwindows.h SHOW/powerwindows.cpp
  SHOW/scenewindows.h SHOW/scenewindows.cpp
  SHOW/sensitivitywindows.h SHOW/sensitivitywindows.cpp
  SHOW/sourceratiowindows.h SHOW/sourceratiowindows.cpp
  SHOW/steercontrolwindows.h SHOW/steercontrolwindows.cpp
  SHOW/updatedialog.h SHOW/updatedialog.cpp
)

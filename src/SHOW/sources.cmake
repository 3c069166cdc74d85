target_sources(kemr406t PRIVATE
)

# Dialogs opened from the main window (minimal until their forms are built).
target_sources(kemr406t PRIVATE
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

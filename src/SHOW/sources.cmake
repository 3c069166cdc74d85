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
  SHOW/aboutwindows.h SHOW/aboutwindows.cpp SHOW/aboutwindows.ui
  SHOW/encryptionwindows.h SHOW/encryptionwindows.cpp SHOW/encryptionwindows.ui
  SHOW/gatewindows.h SHOW/gatewindows.cpp SHOW/gatewindows.ui
  SHOW/inputvolumewindows.h SHOW/inputvolumewindows.cpp SHOW/inputvolumewindows.ui
  SHOW/linkwindows.h SHOW/linkwindows.cpp SHOW/linkwindows.ui
  SHOW/onoffwindows.h SHOW/onoffwindows.cpp SHOW/onoffwindows.ui
  SHOW/powerwindows.h SHOW/powerwindows.cpp SHOW/powerwindows.ui
  SHOW/scenewindows.h SHOW/scenewindows.cpp SHOW/scenewindows.ui
  SHOW/enterdialog.h SHOW/enterdialog.cpp SHOW/enterdialog.ui
  SHOW/sensitivitywindows.h SHOW/sensitivitywindows.cpp SHOW/sensitivitywindows.ui
  SHOW/sourceratiowindows.h SHOW/sourceratiowindows.cpp SHOW/sourceratiowindows.ui
  SHOW/steercontrolwindows.h SHOW/steercontrolwindows.cpp SHOW/steercontrolwindows.ui
  SHOW/updatedialog.h SHOW/updatedialog.cpp SHOW/updatedialog.ui
)

# Dialogs that nothing in the program opens.
target_sources(kemr406t PRIVATE
  SHOW/advancedwindows.h SHOW/advancedwindows.cpp SHOW/advancedwindows.ui
  SHOW/loginwindows.h SHOW/loginwindows.cpp SHOW/loginwindows.ui
)

#ifndef CONTROLTESTS_H
#define CONTROLTESTS_H

// Each file runs its own test class with QTest::qExec.
int runSliderTests(int argc, char **argv);
int runLineEditTests(int argc, char **argv);
int runWidgetTests(int argc, char **argv);
int runDialogTests(int argc, char **argv);

#endif // CONTROLTESTS_H

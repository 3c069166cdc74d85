#pragma once

#include <QByteArray>
#include <QList>

namespace emulator {

struct DeviceState;

// What the device does wrong during a scene transfer; each names a batch index (-1: nothing).
struct SceneFaults
{
    int shortBatch = -1;       // save: this batch comes one byte short
    int wrongIndexBatch = -1;  // save: this request is answered with the next batch
    int duplicateAck = -1;     // upload: this batch's ack comes again before the next one's
    int strayAck = -1;         // upload: before this batch's ack comes the ack of a batch never sent
    int silentFrom = -1;       // requests and batches from this one on are taken but not answered
    int unplugAt = -1;         // the device is unplugged when this batch is requested or sent
};

// The device's scenes: seven images to hand out (scene 0 is the current one),
// and everything a scene upload brought, kept for a byte-for-byte comparison.
struct SceneStore
{
    SceneStore();

    QByteArray images;      // 7 x 7000 bytes
    QByteArray uploaded;    // 7 x 7000 bytes, placed by batch index; 0xEE where no batch came
    QList<int> requested;   // batch indexes of the save requests, in order
    QList<int> received;    // batch indexes of the uploaded batches, in order
    QList<int> markers;     // transfer markers (group 0x90), in order
    SceneFaults faults;
};

// The start images: recognisable bytes of every value, different in each scene.
QByteArray startSceneImages();

// Answers to the scene groups: save request 0x51, upload batch 0x50, marker 0x90.
QList<QByteArray> sceneSaveReplies(const QByteArray &payload, DeviceState &state);
QList<QByteArray> sceneUploadReplies(const QByteArray &payload, DeviceState &state);
QList<QByteArray> sceneMarkerReplies(const QByteArray &payload, DeviceState &state);

} // namespace emulator

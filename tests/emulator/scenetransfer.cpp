/*
 * Emulates the device side of scene save and upload. Each request or batch names a batch index,
 * decoded from its scene, group and item bytes into one number from 0 to 1224. Saves answer with
 * 40-byte slices of images. Uploads write 40-byte slices into uploaded and answer with acks. The
 * end markers copy uploaded over images. SceneFaults bends single replies by index, and unplugAt
 * pulls the emulated device off in the middle of a transfer.
 */
#include "scenetransfer.h"

#include "deviceemulator.h"
#include "devicestate.h"
#include "frames.h"
#include "protocol.h"

namespace emulator {

namespace {

const int BatchBytes = 40;
const int BatchesPerScene = 175;
const int ImageBytes = BatchBytes * BatchesPerScene;
const int Scenes = 7;
const char NoBatchByte = char(0xEE);

// Batch index of the five index bytes after the group: scene, group (16 bits), item (16 bits).
int batchOf(const QByteArray &payload)
{
    if (payload.size() < 6)
        return -1;
    auto byte = [&payload](int i) { return static_cast<uchar>(payload.at(i)); };
    // Groups hold five batches and scenes hold 35 groups: scene 1, group 1, item 0 gives 175 + 5 +
    // 0 = 180.
    return BatchesPerScene * byte(1) + 5 * (byte(2) << 8 | byte(3)) + (byte(4) << 8 | byte(5));
}

bool inImages(int n)
{
    // Seven scenes of 175 batches give indexes 0 to 1224; negative results from short payloads
    // fail here too.
    return n >= 0 && n < Scenes * BatchesPerScene;
}

QByteArray batchReply(int n, const QByteArray &data)
{
    QByteArray p(1, char(protocol::ReplySceneBatch));
    p.append(char(n / BatchesPerScene));
    // (n / 5) % 35 is the group within the scene, because 175 = 5 * 35: for 180 this gives 36 % 35
    // = 1, and the item is 180 % 5 = 0. Here group and item take one byte each, while the ack
    // below sends two.
    p.append(char((n / 5) % 35));
    p.append(char(n % 5));
    p.append(data);
    return replyFrame(p);
}

QByteArray ackReply(int n)
{
    const int group = (n / 5) % 35;
    const int item = n % 5;
    QByteArray p(1, char(protocol::ReplySceneAck));
    p.append(char(n / BatchesPerScene));
    p.append(char(group >> 8)).append(char(group & 0xFF));
    p.append(char(item >> 8)).append(char(item & 0xFF));
    return replyFrame(p);
}

// Silence and unplug apply to saves and uploads alike; true when the batch gets no answer.
bool unanswered(int n, const SceneFaults &faults)
{
    // Checked before silence, so the unplug batch still unplugs inside a silent stretch, and it
    // gets no answer either.
    if (n == faults.unplugAt) {
        // Called inside the device's write, under its (recursive) lock.
        DeviceEmulator::instance().unplug();
        return true;
    }
    return faults.silentFrom >= 0 && n >= faults.silentFrom;
}

} // namespace

SceneStore::SceneStore()
    : images(startSceneImages()),
      uploaded(Scenes * ImageBytes, NoBatchByte)
{
}

QByteArray startSceneImages()
{
    QByteArray bytes(Scenes * ImageBytes, '\0');
    // A fixed seed, so each run yields the same start images.
    quint32 x = 0x2468ACE1u;
    for (int i = 0; i < bytes.size(); ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char((x >> 16) & 0xFF);
    }
    return bytes;
}

QList<QByteArray> sceneSaveReplies(const QByteArray &payload, DeviceState &state)
{
    SceneStore &scenes = state.scenes;
    const int n = batchOf(payload);
    if (!inImages(n))
        return {};
    // Logged before any fault is applied, so requests that go unanswered still show in requested.
    scenes.requested.append(n);
    if (unanswered(n, scenes.faults))
        return {};
    // The next batch's data goes out under the next index; at the last batch of the range n + 1
    // fails the range check and the normal reply goes instead.
    if (n == scenes.faults.wrongIndexBatch && inImages(n + 1))
        return {batchReply(n + 1, scenes.images.mid((n + 1) * BatchBytes, BatchBytes))};
    // A short batch carries 39 bytes instead of 40.
    const int size = n == scenes.faults.shortBatch ? BatchBytes - 1 : BatchBytes;
    return {batchReply(n, scenes.images.mid(n * BatchBytes, size))};
}

QList<QByteArray> sceneUploadReplies(const QByteArray &payload, DeviceState &state)
{
    SceneStore &scenes = state.scenes;
    const int n = batchOf(payload);
    // Six header bytes plus 40 data bytes are needed; a shorter batch is dropped and not recorded.
    if (!inImages(n) || payload.size() < 6 + BatchBytes)
        return {};
    scenes.received.append(n);
    // Stored before the fault check, so silent and unplug batches still land in uploaded for the
    // comparison.
    scenes.uploaded.replace(n * BatchBytes, BatchBytes, payload.mid(6, BatchBytes));
    if (unanswered(n, scenes.faults))
        return {};
    QList<QByteArray> acks;
    // When both faults touch this batch, the acks go in this order: stray, the repeated previous
    // one, then its own.
    if (n == scenes.faults.strayAck)
        acks << ackReply(n + 2);
    if (n == scenes.faults.duplicateAck + 1)
        acks << ackReply(n - 1);
    acks << ackReply(n);
    return acks;
}

QList<QByteArray> sceneMarkerReplies(const QByteArray &payload, DeviceState &state)
{
    SceneStore &scenes = state.scenes;
    if (payload.size() < 2)
        return {};
    // Every marker is logged, including ones that change nothing.
    const int marker = static_cast<uchar>(payload.at(1));
    scenes.markers.append(marker);
    // After the end marker the device plays what it took.
    if (marker == protocol::SceneOneEnd)
        scenes.images.replace(0, ImageBytes, scenes.uploaded.left(ImageBytes));
    else if (marker == protocol::SceneAllEnd)
        scenes.images = scenes.uploaded;
    return {};
}

} // namespace emulator

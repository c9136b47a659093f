/** Whether an H.264 access unit in Annex B form can begin a stream: it holds an IDR slice or a sequence header. */
export function isKeyPicture(bytes) {
  for (let i = 0; i + 3 < bytes.length; i++) {
    if (bytes[i] !== 0 || bytes[i + 1] !== 0) continue;
    const header = bytes[i + 2] === 1 ? i + 3 : bytes[i + 2] === 0 && bytes[i + 3] === 1 ? i + 4 : -1;
    if (header < 0 || header >= bytes.length) continue;
    const type = bytes[header] & 0x1f;
    if (type === 5 || type === 7) return true;
  }
  return false;
}

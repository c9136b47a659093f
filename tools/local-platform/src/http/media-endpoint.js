import path from 'node:path';
import { Reply } from './reply.js';

const types = {
  '.jpg': 'image/jpeg',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.mp4': 'video/mp4',
  '.pdf': 'application/pdf',
  '.srt': 'application/x-subrip',
};

export function serveMedia(platform, request, response, relativePath) {
  const { method } = request;
  if (method !== 'GET' && method !== 'HEAD') return Reply.text(405, 'Fetch media with GET or HEAD').send(response);

  return platform.faults.serve(platform.logRequest({ method, file: relativePath }), response, () => {
    const file = platform.library.fileAt(relativePath);
    if (!file) return Reply.text(404, `No file ${relativePath}`);
    return Reply.file(file, types[path.extname(file)] ?? 'application/octet-stream');
  });
}

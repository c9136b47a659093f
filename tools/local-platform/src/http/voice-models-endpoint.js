import fs from 'node:fs';
import path from 'node:path';
import { Reply } from './reply.js';

const archiveName = /^[A-Za-z0-9_-]+\.zip$/;

/** The speech-model archives of `--voice-models DIR`, one file a model, as `/voice-models/<name>.zip`. */
export function serveVoiceModels(platform, request, response, name) {
  const { method } = request;
  if (method !== 'GET' && method !== 'HEAD') return Reply.text(405, 'Fetch models with GET or HEAD').send(response);

  const entry = platform.logRequest({ method, file: `voice-models/${name}` });
  return platform.faults.serve(entry, response, () => {
    const folder = platform.voiceModelsFolder;
    const file = folder && archiveName.test(name) ? path.join(folder, name) : null;
    if (!file || !fs.existsSync(file)) return Reply.text(404, `No speech model ${name}`);
    return Reply.file(file, 'application/zip');
  });
}

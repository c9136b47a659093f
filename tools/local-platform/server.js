import path from 'node:path';
import { parseArgs } from 'node:util';
import { findAvatarService, startAvatarService } from './src/avatar-service.js';
import { startServer } from './src/http/listener.js';

const usage =
  'usage: node server.js [--port N] [--content DIR] [--state FILE] [--recordings DIR] [--tls DIR] [--voice-models DIR]';
const defaultPort = '4780';

function readOptions() {
  const { values } = parseArgs({
    options: {
      port: { type: 'string' },
      content: { type: 'string' },
      state: { type: 'string' },
      recordings: { type: 'string' },
      tls: { type: 'string' },
      'voice-models': { type: 'string' },
    },
  });
  const port = values.port ?? defaultPort;
  if (!/^\d+$/.test(port) || Number(port) > 65535) throw new Error(`'${port}' is not a port\n${usage}`);
  // Recordings lie with the state, and without either in a temporary folder that goes when we do.
  const recordings =
    values.recordings ?? (values.state && path.join(path.dirname(values.state), 'local-platform-recordings'));
  return {
    port: Number(port),
    contentFolder: values.content,
    stateFile: values.state,
    recordingsFolder: recordings && path.resolve(recordings),
    tls: values.tls,
    voiceModelsFolder: values['voice-models'],
  };
}

// Whoever started us may stop reading after the first line.
process.stdout.on('error', () => {});

let server;
// A stop by a signal ends the stand-ins and removes what is temporary, as the end of the process does.
for (const [signal, number] of [
  ['SIGINT', 2],
  ['SIGTERM', 15],
]) {
  process.once(signal, async () => {
    setTimeout(() => process.exit(128 + number), 5000).unref();
    await server?.close().catch(() => {});
    process.exit(128 + number);
  });
}
process.on('exit', () => server?.removeTemporary());

try {
  const options = readOptions();
  server = await startServer({ ...options, announce: console.log });
  const { apiUrl, origin, platform, recordingsFolder } = server;
  // The role-plays of the content talk to the avatar service's stand-in, when it has been built.
  const avatarService = findAvatarService();
  if (avatarService) {
    platform.avatarService = await startAvatarService({
      program: avatarService,
      origin,
      tls: options.tls,
      recordings: path.join(recordingsFolder, 'role-plays'),
    });
  }
  console.log(`listening ${apiUrl}`);
  if (platform.avatarService) console.log(`avatar service ${platform.avatarService.apiBase}`);
  for (const problem of platform.library.problems) console.error(`local-platform: ${problem}`);
} catch (error) {
  console.error(`local-platform: ${error.message}`);
  if (error.code?.startsWith('ERR_PARSE_ARGS')) console.error(usage);
  process.exit(1);
}

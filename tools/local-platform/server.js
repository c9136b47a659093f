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
  return {
    port: Number(port),
    contentFolder: values.content,
    stateFile: values.state,
    recordingsFolder: values.recordings,
    tls: values.tls,
    voiceModelsFolder: values['voice-models'],
  };
}

// Whoever started us may stop reading after the first line.
process.stdout.on('error', () => {});

try {
  const options = readOptions();
  const { apiUrl, origin, platform } = await startServer({ ...options, announce: console.log });
  // The role-plays of the content talk to the avatar service's stand-in, when it has been built.
  const avatarService = findAvatarService();
  if (avatarService) {
    platform.avatarService = await startAvatarService({ program: avatarService, origin, tls: options.tls });
  }
  console.log(`listening ${apiUrl}`);
  if (platform.avatarService) console.log(`avatar service ${platform.avatarService.apiBase}`);
  for (const problem of platform.library.problems) console.error(`local-platform: ${problem}`);
} catch (error) {
  console.error(`local-platform: ${error.message}`);
  if (error.code?.startsWith('ERR_PARSE_ARGS')) console.error(usage);
  process.exit(1);
}

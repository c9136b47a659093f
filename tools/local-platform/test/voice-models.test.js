import assert from 'node:assert/strict';
import path from 'node:path';
import test from 'node:test';
import { connect, folderWith } from './harness.js';

test('speech-model archives are served by name, and nothing else of the disk', async (t) => {
  const root = folderWith(t, { 'models/english_small.zip': 'PK-archive', 'secret.zip': 'x' });
  const { origin, admin } = await connect(t, { voiceModelsFolder: path.join(root, 'models') });

  const response = await fetch(`${origin}/voice-models/english_small.zip`);
  assert.equal(response.status, 200);
  assert.equal(response.headers.get('content-type'), 'application/zip');
  assert.equal(await response.text(), 'PK-archive');
  for (const name of ['dutch_small.zip', '..%2Fsecret.zip', 'english_small.txt'])
    assert.equal((await fetch(`${origin}/voice-models/${name}`)).status, 404, name);

  const requests = await admin('GET requests');
  assert.deepEqual(
    requests.filter((request) => request.file === 'voice-models/english_small.zip').map((request) => request.method),
    ['GET'],
  );
});

test('without a folder of speech models there are none', async (t) => {
  const { origin } = await connect(t);
  assert.equal((await fetch(`${origin}/voice-models/english_small.zip`)).status, 404);
});

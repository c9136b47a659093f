import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import readline from 'node:readline';

const root = new URL('../../..', import.meta.url).pathname;

/** The stand-in of the avatar service that was built last, if any was. */
export function findAvatarService() {
  const built = ['dev', 'release']
    .map((preset) => join(root, 'build', preset, 'bin', 'nuvaro-avatar-service'))
    .filter((program) => existsSync(program));
  return built.sort((a, b) => statSync(b).mtimeMs - statSync(a).mtimeMs)[0];
}

/**
 * Starts the stand-in beside us: it checks session tokens with us, keeps the trainees' recordings in `recordings`, and
 * ends when we do. Gives the address of its REST API, and `stop`, which resolves once it has ended.
 */
export async function startAvatarService({ program, origin, tls, recordings }) {
  const options = ['--platform', origin, '--recordings', recordings, '--parent', String(process.pid)];
  const env = { ...process.env };
  let authority;
  if (tls) {
    options.push('--tls', tls);
    // It checks tokens with us over HTTPS, so it trusts the authority of our certificate, as the player does.
    if (existsSync(join(tls, 'ca.pem'))) authority = env.SSL_CERT_FILE = join(tls, 'ca.pem');
  }
  const child = spawn(program, options, { stdio: ['ignore', 'pipe', 'inherit'], env });
  const lines = readline.createInterface({ input: child.stdout });
  const [first] = await Promise.race([
    once(lines, 'line'),
    once(child, 'exit').then(([code]) => {
      throw new Error(`the avatar service's stand-in stopped at once (${code})`);
    }),
  ]);
  lines.on('line', () => {});
  const kill = () => child.kill();
  process.on('exit', kill);
  const stop = async () => {
    process.off('exit', kill);
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = once(child, 'exit');
    child.kill();
    await ended;
  };
  return { apiBase: first.replace(/^listening /, ''), recordings, authority, stop };
}

import path from 'node:path';
import { Library } from './content/library.js';
import { Faults } from './http/faults.js';
import { Devices } from './model/devices.js';
import { describeRun } from './model/trainee-run.js';
import { Sessions } from './model/sessions.js';
import { Store } from './model/store.js';
import { Tokens } from './model/tokens.js';
import { Users } from './model/users.js';
import { StreamService } from '../../stream-service/service.js';

const requestsKept = 10_000;

/** Everything that the API and the admin calls act on. */
export class Platform {
  requests = [];
  faults = new Faults();

  /**
   * `announce` takes lines for the person who runs the server, such as the e-mails it would have sent. The streaming
   * service keeps its recordings in `recordingsFolder`/streams.
   */
  constructor({ origin, contentFolder, stateFile, recordingsFolder, voiceModelsFolder, announce = () => {} }) {
    this.announce = announce;
    this.voiceModelsFolder = voiceModelsFolder;
    this.store = new Store(stateFile);
    this.tokens = new Tokens(this.store);
    this.users = new Users(this.store);
    this.devices = new Devices(this.store);
    this.sessions = new Sessions(this.store, this.users, this.devices);
    this.library = new Library(this.store, contentFolder, `${origin}/media`);
    this.streaming = new StreamService({
      verify: (token) => this.tokens.verify(token),
      recordingsFolder: path.join(recordingsFolder, 'streams'),
      scenarios: () => this.library.scenarios.map(({ draftId, name }) => ({ id: draftId, name })),
      describe: (deviceId) => {
        const device = this.devices.find(deviceId);
        return {
          deviceName: device?.name ?? null,
          run: describeRun(device?.reported?.attemptState, this.library.scenarios),
        };
      },
    });
  }

  /** Notes a request as it arrives; the caller adds the outcome to the returned entry. */
  logRequest(details) {
    const entry = { time: this.store.timestamp(), ...details };
    this.requests.push(entry);
    if (this.requests.length > requestsKept) this.requests.shift();
    return entry;
  }

  reset() {
    this.faults.clear();
    this.streaming.reset();
    this.requests = [];
    this.store.reset();
    this.library.reload();
  }
}

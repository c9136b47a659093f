import { randomUUID } from 'node:crypto';
import { Refusal, checkMembers, checkOneOf } from '../refusal.js';

const modes = ['REGISTERED_TRAINEE', 'REGISTERED_ANONYMOUS', 'REGISTERED_GROUP'];
const unregistered = { registration: 'UNREGISTERED', verificationCode: null, clientName: null, groupIds: [] };

export const isRegistered = (device) => device.registration !== 'UNREGISTERED';

/**
 * Every device that has asked for a token. `hardwareId` is what a device calls itself and `id` what the platform
 * calls it; a recovery binds a registration to a new `hardwareId`.
 */
export class Devices {
  #store;

  constructor(store) {
    this.#store = store;
  }

  get all() {
    return this.#store.state.devices;
  }

  find(id) {
    return this.all.find((device) => device.id === id);
  }

  /** For admin calls: either id, or `latest` for the device that last asked for a token. */
  named(name) {
    const device =
      name === 'latest' ? this.find(this.#store.state.latestDeviceId) : (this.find(name) ?? this.#withHardwareId(name));
    if (!device) throw Refusal.notFound(`Device ${name}`);
    return device;
  }

  /** Gives the record for a DeviceInput, making one for a device that is new. */
  identify({ id: hardwareId, os, model, type, appVersion }) {
    let device = this.#withHardwareId(hardwareId);
    if (!device) {
      device = { id: this.#store.nextId(), hardwareId, name: model ?? hardwareId, ...structuredClone(unregistered) };
      this.all.push(device);
    }
    this.#store.state.latestDeviceId = device.id;
    return Object.assign(device, { os, model, type, appVersion });
  }

  checkSettings(settings) {
    checkMembers(settings, [
      'registration',
      'name',
      'clientName',
      'groupIds',
      'disableDeleteDownload',
      'signOutAfterSleep',
    ]);
    if ('registration' in settings) checkOneOf('registration', settings.registration, modes);
    const knownIds = this.#store.state.groups.map((group) => group.id);
    for (const id of settings.groupIds ?? []) checkOneOf('groupIds', id, knownIds);
  }

  register(device, settings, verificationCode = randomUUID()) {
    this.checkSettings(settings);
    const defaults = {
      registration: 'REGISTERED_GROUP',
      name: `Shared device ${device.id}`,
      clientName: 'Harbourline Logistics',
      groupIds: this.#store.state.groups.map((group) => group.id),
      disableDeleteDownload: false,
      signOutAfterSleep: false,
    };
    return Object.assign(device, defaults, settings, { verificationCode });
  }

  change(device, settings) {
    this.checkSettings(settings);
    if (!isRegistered(device)) throw new Refusal(`Device ${device.id} is not registered`);
    return Object.assign(device, settings);
  }

  deregister(device) {
    return Object.assign(device, structuredClone(unregistered), { activeCohortDevice: null });
  }

  /** Moves the registration that has this verification code to the hardware described by the DeviceInput. */
  rebind(input) {
    const device = this.all.find((known) => isRegistered(known) && known.verificationCode === input.verificationCode);
    if (!device) throw new Refusal('Invalid request');
    const previousOwner = this.#withHardwareId(input.id);
    if (previousOwner) previousOwner.hardwareId = null;
    device.hardwareId = input.id;
    return this.identify(input);
  }

  joinCohort(device, { uuid = randomUUID(), name = 'Classroom', recordingEnabled = false }) {
    const cohort = { uuid, name, recordingEnabled };
    device.activeCohortDevice = { id: this.#store.nextId(), status: 'enrolled', streamKitSessionId: null, cohort };
    return device;
  }

  groupsOf(device) {
    if (device.registration !== 'REGISTERED_GROUP') return [];
    return this.#store.state.groups.filter((group) => device.groupIds.includes(group.id));
  }

  #withHardwareId(hardwareId) {
    return this.all.find((device) => device.hardwareId === hardwareId);
  }
}

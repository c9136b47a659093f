import { Refusal } from '../refusal.js';

const cohortTokenSeconds = 3600;

/** Keeps the latest report of each kind on the device, where a trainer's dashboard would read it. */
function report(_, members, { caller }) {
  const device = caller.device();
  device.reported = { ...device.reported, ...members };
  return { success: true };
}

export const resolvers = {
  Mutation: {
    createCohortToken(_, __, { platform, caller }) {
      const device = caller.device();
      if (!device.activeCohortDevice) throw new Refusal('The device is not in a cohort');
      const claims = { device_id: device.id, cohort: device.activeCohortDevice.cohort.uuid };
      return { accessToken: platform.tokens.issue('cohort', claims, cohortTokenSeconds) };
    },

    connectCohort(_, { streamKitSessionId }, { caller }) {
      const membership = caller.device().activeCohortDevice;
      if (membership) Object.assign(membership, { streamKitSessionId, status: 'connected' });
      return { success: Boolean(membership) };
    },

    updateStateDevice: report,
    updateStateAttempt: report,
    updateStateStream: report,
  },
};

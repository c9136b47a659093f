import { Refusal } from '../refusal.js';

export class Users {
  #store;

  constructor(store) {
    this.#store = store;
  }

  find(id) {
    return this.#store.state.users.find((user) => user.id === id);
  }

  get(id) {
    const user = this.find(id);
    if (!user) throw Refusal.notFound(`User ${id}`);
    return user;
  }

  add(members) {
    const user = { id: this.#store.nextId(), hasAcceptedTermsOfUse: false, ...members };
    this.#store.state.users.push(user);
    return user;
  }

  addAnonymous(members = {}) {
    return this.add({ anonymous: true, hasAcceptedTermsOfUse: true, ...members });
  }

  /** An address that the platform has not seen gets a new account. */
  withEmail(email) {
    const address = email.trim().toLowerCase();
    return this.#store.state.users.find((user) => user.email === address) ?? this.add({ email: address });
  }
}

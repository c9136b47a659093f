import { GraphQLError } from 'graphql';

/** A request that the platform turns down. Players match on the code, and on some of the messages. */
export class Refusal extends GraphQLError {
  constructor(message, code = 'VALIDATION_FAILED') {
    super(message, { extensions: { code } });
  }

  static unauthorized() {
    return new Refusal('Unauthorized', 'UNAUTHORIZED');
  }

  static notFound(what) {
    return new Refusal(`${what} was not found`, 'NOT_FOUND');
  }
}

/** Refuses misspelt members, which would otherwise make a test pass or fail for the wrong reason. */
export function checkMembers(object, allowed) {
  const unknown = Object.keys(object).find((key) => !allowed.includes(key));
  if (unknown) throw new Refusal(`Unknown member '${unknown}'; expected any of ${allowed.join(', ')}`);
}

export function checkOneOf(name, value, allowed) {
  if (!allowed.includes(value)) throw new Refusal(`'${name}' must be one of ${allowed.join(', ')}`);
}

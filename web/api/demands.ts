// Demand endpoints: list, creation, retitling, participants, discussion, session link, colleagues.
// None of them raises; each answers its fallback record when the request fails in any way, and each
// hands the pages values already read.
import {
  enc,
  errorMessage,
  holdsData,
  type DataFields,
  jsonBody,
  loadedList,
  okFlagOf,
  okOnlyWhenTrue,
  okUnlessFalse,
  withFallback,
} from './conventions';
import {
  UNTITLED_DEMAND,
  normalizeAvailableMember,
  normalizeDemand,
  normalizeDemandMessage,
  normalizeParticipant,
  type AvailableMember,
  type Demand,
  type DemandMessage,
  type DemandParticipant,
} from './demandRecords';
import { failureText, fetchApi, fetchApiResult, isSuccessStatus } from './request';
import { isPlainObject, isText, recordOf, recordsOf, textOf, timeOf } from '../lib/readers';
import { idOf } from '../lib/platformId';

const DEMANDS = '/api/v1/vra/demands/';
const demandPath = (demandId: string) => `/api/v1/vra/demands/${enc(demandId)}`;

type Body = Record<string, unknown>;

/**
 * A creation's answer: `ok` by the rule of ok only when true, and of the new demand only what the
 * list page goes on with, its id and session (empty texts when the answer has none).
 */
export interface CreateDemandAnswer {
  ok: boolean;
  /**
   * The platform took the request (a 2xx answer) but said neither that it created the demand nor
   * that it refused it: no `ok` flag and no error, or a body that does not read. The demand may
   * exist, so this is no failure to create it again after.
   */
  unclear: boolean;
  demand: { id: string; session_id: string };
  /** The platform's or the request's failure text; empty when there is none to show. */
  error: string;
}

/** An action's answer: success by the rule of ok only when true. */
export interface OkAnswer {
  ok: boolean;
}

export interface ListAnswer<T> {
  ok: boolean;
  items: T[];
}

export interface DemandInvitation {
  invitee_user_id: string;
  role: string;
}

const titleOrDefault = (title: string) => title.trim() || UNTITLED_DEMAND;

const get = async (path: string, signal?: AbortSignal): Promise<Body> =>
  recordOf(await fetchApi(path, { signal }));
const send = async (method: string, path: string, body: unknown): Promise<Body> =>
  recordOf(await fetchApi(path, { method, body: jsonBody(body) }));

/** A record normalised, or nothing when the value is no record. */
const recordOrNull = <T>(value: unknown, normalize: (raw: unknown) => T): T | null =>
  isPlainObject(value) ? normalize(value) : null;

/**
 * The list at `path`: the body's `items` that are records, each normalised; other items are skipped.
 * A body without a list of items, or that says `ok` false, is a failed load with none; so is a load
 * that `signal` cancels.
 */
function getList<T>(
  path: string,
  normalize: (raw: unknown) => T,
  signal?: AbortSignal,
): Promise<ListAnswer<T>> {
  return withFallback(
    async () => {
      const items = loadedList(await get(path, signal));
      return { ok: items !== null, items: recordsOf(items).map(normalize) };
    },
    () => ({ ok: false, items: [] }),
  );
}

const okAction = (run: () => Promise<Body>): Promise<OkAnswer> =>
  withFallback(
    async () => ({ ok: okOnlyWhenTrue(await run()) }),
    () => ({ ok: false }),
  );

const NO_NEW_DEMAND = { id: '', session_id: '' };

/** A creation refused (a refusing status, `ok` false, an error text), or one that got no answer. */
const creationFailed = (error: string): CreateDemandAnswer => ({
  ok: false,
  unclear: false,
  demand: NO_NEW_DEMAND,
  error,
});

export function createDemand({ title }: { title: string }): Promise<CreateDemandAnswer> {
  return withFallback(
    async () => {
      const { status, data } = await fetchApiResult(DEMANDS, {
        method: 'POST',
        body: jsonBody({ title: titleOrDefault(title), session_id: '' }),
      });
      if (!isSuccessStatus(status)) return creationFailed(errorMessage(failureText(status, data)));
      // A body that does not read comes as {}: it says nothing either way.
      const body = recordOf(data);
      const flag = okFlagOf(body);
      const error = textOf(body.error);
      const demand = recordOf(body.demand);
      return {
        ok: flag === true,
        unclear: flag === undefined && !error,
        demand: { id: idOf(demand.id), session_id: idOf(demand.session_id) },
        error,
      };
    },
    (error) => creationFailed(errorMessage(error)),
  );
}

export const listDemands = (signal?: AbortSignal): Promise<ListAnswer<Demand>> =>
  getList(DEMANDS, normalizeDemand, signal);

/** The fields of a demand record: one that holds none of them is no demand. */
const isId = (value: unknown) => idOf(value) !== '';
const isTime = (value: unknown) => timeOf(value) !== undefined;
const DEMAND_FIELDS: DataFields = {
  id: isId,
  title: isText,
  owner_user_id: isId,
  session_id: isId,
  status: isText,
  created_at: isTime,
  updated_at: isTime,
};

/** `ok` only with a demand: an answer that says `ok` false or holds no demand record is a failed load. */
export function getDemand(
  demandId: string,
  signal?: AbortSignal,
): Promise<{ ok: boolean; demand: Demand | null }> {
  return withFallback(
    async () => {
      const body = await get(demandPath(demandId), signal);
      const loaded = okUnlessFalse(body) && holdsData(body.demand, DEMAND_FIELDS);
      return { ok: loaded, demand: loaded ? normalizeDemand(body.demand) : null };
    },
    () => ({ ok: false, demand: null }),
  );
}

export const renameDemand = (demandId: string, title: string): Promise<OkAnswer> =>
  okAction(() => send('PUT', `${demandPath(demandId)}/title`, { title: titleOrDefault(title) }));

export function addDemandParticipant(demandId: string, invitation: DemandInvitation): Promise<OkAnswer> {
  const { invitee_user_id, role } = invitation;
  return okAction(() => send('POST', `${demandPath(demandId)}/participants`, { invitee_user_id, role }));
}

export const listDemandParticipants = (
  demandId: string,
  signal?: AbortSignal,
): Promise<ListAnswer<DemandParticipant>> =>
  getList(`${demandPath(demandId)}/participants`, normalizeParticipant, signal);

export function postDemandMessage(
  demandId: string,
  content: string,
): Promise<{ ok: boolean; message: DemandMessage | null }> {
  return withFallback(
    async () => {
      const body = await send('POST', `${demandPath(demandId)}/messages`, { content });
      return { ok: okUnlessFalse(body), message: recordOrNull(body.message, normalizeDemandMessage) };
    },
    () => ({ ok: false, message: null }),
  );
}

export const listDemandMessages = (
  demandId: string,
  signal?: AbortSignal,
): Promise<ListAnswer<DemandMessage>> =>
  getList(`${demandPath(demandId)}/messages?limit=50&offset=0`, normalizeDemandMessage, signal);

/** Links an interview session; without a demand id or a session id it answers {ok: false} unasked. */
export async function linkDemandSession(
  demandId: string,
  sessionId: string,
): Promise<{ ok: boolean; demand?: Demand }> {
  const session_id = sessionId.trim();
  if (!demandId || !session_id) return { ok: false };
  return withFallback(
    async () => {
      const body = await send('PUT', `${demandPath(demandId)}/session`, { session_id });
      const answer: { ok: boolean; demand?: Demand } = { ok: okUnlessFalse(body) };
      const demand = recordOrNull(body.demand, normalizeDemand);
      if (demand) answer.demand = demand;
      return answer;
    },
    () => ({ ok: false }),
  );
}

export const listAvailableMembers = (signal?: AbortSignal): Promise<ListAnswer<AvailableMember>> =>
  getList(`${DEMANDS}available-members`, normalizeAvailableMember, signal);

/** The demand detail knows no user until the platform names the signed-in one. */
export const getInitialUserId = (): string => '';

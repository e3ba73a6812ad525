// Demand endpoints: list, creation, retitling, participants, discussion, session link, colleagues.
// None of them raises; each answers its fallback record when the request fails in any way.
import { enc, errorMessage, itemsOrEmpty, jsonBody, okUnlessFalse, withFallback } from './conventions';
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
import { fetchApi } from './request';

const DEMANDS = '/api/v1/vra/demands/';
const demandPath = (demandId: string) => `/api/v1/vra/demands/${enc(demandId)}`;

type Body = Record<string, unknown>;

/** The demand record as the platform sends it; the list page reads its `id` and `session_id`. */
export interface RawDemand {
  id?: unknown;
  session_id?: unknown;
  [field: string]: unknown;
}

export interface CreateDemandAnswer {
  ok?: unknown;
  demand?: RawDemand;
  error?: string;
  [field: string]: unknown;
}

export interface OkAnswer {
  ok?: unknown;
  [field: string]: unknown;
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

const get = (path: string) => fetchApi<Body>(path);
const send = <T = Body>(method: string, path: string, body: unknown) =>
  fetchApi<T>(path, { method, body: jsonBody(body) });

function listOf<T>(path: string, normalize: (raw: unknown) => T): Promise<ListAnswer<T>> {
  return withFallback(
    async () => {
      const body = await get(path);
      return { ok: okUnlessFalse(body), items: itemsOrEmpty(body).map(normalize) };
    },
    () => ({ ok: false, items: [] }),
  );
}

export function createDemand({ title }: { title: string }): Promise<CreateDemandAnswer> {
  return withFallback(
    () => send<CreateDemandAnswer>('POST', DEMANDS, { title: titleOrDefault(title), session_id: '' }),
    (error) => ({ ok: false, error: errorMessage(error) }),
  );
}

export const listDemands = (): Promise<ListAnswer<Demand>> => listOf(DEMANDS, normalizeDemand);

export function getDemand(demandId: string): Promise<{ ok: boolean; demand: Demand | null }> {
  return withFallback(
    async () => {
      const body = await get(demandPath(demandId));
      return { ok: okUnlessFalse(body), demand: body.demand == null ? null : normalizeDemand(body.demand) };
    },
    () => ({ ok: false, demand: null }),
  );
}

export function renameDemand(demandId: string, title: string): Promise<OkAnswer> {
  return withFallback(
    () => send<OkAnswer>('PUT', `${demandPath(demandId)}/title`, { title: titleOrDefault(title) }),
    () => ({ ok: false }),
  );
}

export function addDemandParticipant(demandId: string, invitation: DemandInvitation): Promise<OkAnswer> {
  const { invitee_user_id, role } = invitation;
  return withFallback(
    () => send<OkAnswer>('POST', `${demandPath(demandId)}/participants`, { invitee_user_id, role }),
    () => ({ ok: false }),
  );
}

export const listDemandParticipants = (demandId: string): Promise<ListAnswer<DemandParticipant>> =>
  listOf(`${demandPath(demandId)}/participants`, normalizeParticipant);

export function postDemandMessage(
  demandId: string,
  content: string,
): Promise<{ ok: boolean; message: DemandMessage | null }> {
  return withFallback(
    async () => {
      const body = await send('POST', `${demandPath(demandId)}/messages`, { content });
      return {
        ok: okUnlessFalse(body),
        message: body.message == null ? null : normalizeDemandMessage(body.message),
      };
    },
    () => ({ ok: false, message: null }),
  );
}

export const listDemandMessages = (demandId: string): Promise<ListAnswer<DemandMessage>> =>
  listOf(`${demandPath(demandId)}/messages?limit=50&offset=0`, normalizeDemandMessage);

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
      if (body.demand != null) answer.demand = normalizeDemand(body.demand);
      return answer;
    },
    () => ({ ok: false }),
  );
}

export const listAvailableMembers = (): Promise<ListAnswer<AvailableMember>> =>
  listOf(`${DEMANDS}available-members`, normalizeAvailableMember);

/** The demand detail knows no user until the platform names the signed-in one. */
export const getInitialUserId = (): string => '';

// The demand, its participants and the signed-in user's platform id, as the detail view loads them.
import { useCallback, useEffect, useState } from 'react';
import { getCurrentUser } from '../../api/auth';
import type { Demand, DemandParticipant } from '../../api/demandRecords';
import { textOf } from '../../lib/readers';
import { getDemand, getInitialUserId, listDemandParticipants } from '../../api/demands';
import { useLatestLoad } from '../../kit/useRequestGuards';

/** Loads at mounting and on every change of id; `reload` after actions (loading stays false then). */
export function useDemandRecord(id: string) {
  const [demand, setDemand] = useState<Demand | null>(null);
  const [participants, setParticipants] = useState<DemandParticipant[]>([]);
  const [loading, setLoading] = useState(true);
  const [demandFailed, setDemandFailed] = useState(false);
  const [participantsFailed, setParticipantsFailed] = useState(false);
  // A new record at every load, also for the same title: the retitling field starts from it again.
  const [loadedTitle, setLoadedTitle] = useState({ title: '' });
  const beginLoad = useLatestLoad();

  const reload = useCallback(async () => {
    const signal = beginLoad();
    try {
      const [demandAnswer, participantAnswer] = await Promise.all([
        getDemand(id, signal),
        listDemandParticipants(id, signal),
      ]);
      if (signal.aborted) return;
      setDemand(demandAnswer.demand);
      setParticipants(participantAnswer.items);
      setLoadedTitle({ title: demandAnswer.demand?.title ?? '' });
      setDemandFailed(!demandAnswer.ok);
      setParticipantsFailed(!participantAnswer.ok);
    } catch {
      if (signal.aborted) return;
      setDemand(null);
      setParticipants([]);
      setDemandFailed(true);
      setParticipantsFailed(true);
    }
    setLoading(false);
  }, [id, beginLoad]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return {
    demand,
    participants,
    loading,
    demandFailed,
    participantsFailed,
    reload,
    loadedTitle,
  };
}

/** The platform id of the signed-in user, asked once per mounting; empty until it answers. */
export function useCurrentUserId(): string {
  const [userId, setUserId] = useState(getInitialUserId);
  useEffect(() => {
    // Leaving cancels the request; an answer that arrives all the same is dropped.
    const leaving = new AbortController();
    getCurrentUser(leaving.signal)
      .then((user) => leaving.signal.aborted || setUserId(textOf(user?.user_id)))
      .catch(() => undefined);
    return () => leaving.abort();
  }, []);
  return userId;
}

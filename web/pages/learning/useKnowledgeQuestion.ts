// The question box's text and its last recall, kept by the page so that they survive the reload
// after an upload, when the question panel is replaced by the loading line for a moment. The text is
// kept outside the page's state: typing draws the question box, not the page.
import { useState } from 'react';
import { recallKnowledge, type KnowledgeHit } from '../../api/knowledge';
import { useSingleFlight } from '../../frame/useSingleFlight';
import { useTypedTexts } from './typedTexts';

const HITS_WANTED = 5;

export function useKnowledgeQuestion() {
  const texts = useTypedTexts();
  const [hits, setHits] = useState<KnowledgeHit[]>([]);
  const [failed, setFailed] = useState(false);

  const ask = useSingleFlight(async (question: string) => {
    setHits([]);
    setFailed(false);
    try {
      setHits(await recallKnowledge(question, HITS_WANTED));
    } catch {
      // A failed recall leaves no hits; the empty state shows again, with the failure line.
      setFailed(true);
    }
  });

  return { texts, hits, failed, asking: ask.busy, ask: ask.run };
}

export type KnowledgeQuestion = ReturnType<typeof useKnowledgeQuestion>;
